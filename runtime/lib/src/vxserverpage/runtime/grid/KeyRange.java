package vxserverpage.runtime.grid;

import java.util.List;

/**
 * The rows a source is asked for, in key order: from the first row, from a key on (that key
 * included), or the rows before a key (nearest first). A source answers at most a limit of them.
 */
record KeyRange(Kind kind, List<String> key) {
    enum Kind {
        /** From the first row, ascending. */
        FIRST,
        /** From the key on, ascending. */
        AT_OR_AFTER,
        /** Before the key, descending: the nearest row first. */
        BEFORE,
    }

    static KeyRange first() {
        return new KeyRange(Kind.FIRST, List.of());
    }

    static KeyRange atOrAfter(List<String> key) {
        return new KeyRange(Kind.AT_OR_AFTER, List.copyOf(key));
    }

    static KeyRange before(List<String> key) {
        return new KeyRange(Kind.BEFORE, List.copyOf(key));
    }
}
