package vxserverpage.runtime.grid;

import java.net.URLDecoder;
import java.net.URLEncoder;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * Which rows a grid shows, as keys rather than as a count of rows to skip: the key of the page's
 * first row (none: the first page), the key of the first row after the page (none: this is the
 * last page), whether rows come before it, and the page's number as the user counted while
 * paging. A page is then read with one indexed range query whatever its distance from the first
 * (keyset paging), and rows added or deleted elsewhere do not shift it.
 *
 * <p>Its text form travels in the page state: the number, whether rows come before, and the two
 * keys, each value URL-encoded, separated by "|" and ",".
 */
final class GridPosition {
    /** Where the user asked the grid to go. */
    enum Move {
        STAY, FIRST, NEXT, PREVIOUS;

        /** The move a posted command asks for; any other command stays. */
        static Move of(String command) {
            if (command == null) return STAY;
            return switch (command) {
                case "first" -> FIRST;
                case "next" -> NEXT;
                case "previous" -> PREVIOUS;
                default -> STAY;
            };
        }
    }

    static final GridPosition START = new GridPosition(1, false, null, null);

    final int pageNumber;
    final boolean hasPrevious;
    /** The key of the page's first row; null for the first page. */
    final List<String> first;
    /** The key of the first row after the page; null when this is the last page. */
    final List<String> next;

    GridPosition(int pageNumber, boolean hasPrevious, List<String> first, List<String> next) {
        this.pageNumber = Math.max(1, pageNumber);
        this.hasPrevious = hasPrevious;
        this.first = first;
        this.next = next;
    }

    /** One page of rows read from the source: what the grid shows, and its position. */
    record Page(List<Object[]> rows, GridPosition position) {
    }

    /**
     * Reads the page the move leads to: pageSize rows and one more, which tells whether a next
     * page exists and where it starts. A move that cannot be made stays; a page found empty (its
     * rows deleted meanwhile) gives the page before it.
     */
    Page read(RowSource.Reading reading, Move move, int pageSize) throws GridDatabaseError {
        if (move == Move.FIRST || first == null && move != Move.NEXT) {
            return forward(reading, KeyRange.first(), 1, false, pageSize);
        }
        if (move == Move.PREVIOUS) {
            if (!hasPrevious) return forward(reading, KeyRange.first(), 1, false, pageSize);
            return backward(reading, first, pageNumber - 1, pageSize);
        }
        boolean onward = move == Move.NEXT && next != null;
        List<String> from = onward ? next : first;
        if (from == null) return forward(reading, KeyRange.first(), 1, false, pageSize);
        Page page = forward(reading, KeyRange.atOrAfter(from), onward ? pageNumber + 1 : pageNumber,
                onward || hasPrevious, pageSize);
        if (!page.rows().isEmpty() || !(onward || hasPrevious)) return page;
        return backward(reading, from, onward ? pageNumber : pageNumber - 1, pageSize);
    }

    private static Page forward(RowSource.Reading reading, KeyRange range, int number,
            boolean rowsBefore, int pageSize) throws GridDatabaseError {
        List<Object[]> rows = new ArrayList<>(reading.read(range, pageSize + 1));
        List<String> following = null;
        if (rows.size() > pageSize) following = reading.keyOf(rows.remove(pageSize));
        List<String> firstKey = rows.isEmpty() || !rowsBefore ? null : reading.keyOf(rows.get(0));
        return new Page(rows, new GridPosition(number, rowsBefore && firstKey != null, firstKey, following));
    }

    /** The page that ends before the key; at the start of the rows, the first page (full, as any first page). */
    private static Page backward(RowSource.Reading reading, List<String> before, int number,
            int pageSize) throws GridDatabaseError {
        List<Object[]> rows = new ArrayList<>(reading.read(KeyRange.before(before), pageSize + 1));
        if (rows.size() <= pageSize) return forward(reading, KeyRange.first(), 1, false, pageSize);
        rows.remove(pageSize);
        Collections.reverse(rows);
        return new Page(rows, new GridPosition(Math.max(2, number), true, reading.keyOf(rows.get(0)), before));
    }

    String toText() {
        return pageNumber + "|" + (hasPrevious ? "1" : "0") + "|" + keyText(first) + "|" + keyText(next);
    }

    /** The position of its text form; anything else (no text, a text of another form) is the first page. */
    static GridPosition fromText(String text) {
        if (text == null) return START;
        String[] parts = text.split("\\|", -1);
        if (parts.length != 4) return START;
        try {
            return new GridPosition(Integer.parseInt(parts[0]), "1".equals(parts[1]), key(parts[2]), key(parts[3]));
        } catch (IllegalArgumentException e) {
            return START;
        }
    }

    /** Each value as "=" and its URL encoding (so an empty value is no empty text), joined by ",". */
    private static String keyText(List<String> key) {
        if (key == null) return "";
        StringBuilder text = new StringBuilder();
        for (String value : key) {
            if (text.length() > 0) text.append(',');
            text.append('=').append(URLEncoder.encode(value, StandardCharsets.UTF_8));
        }
        return text.toString();
    }

    private static List<String> key(String text) {
        if (text.isEmpty()) return null;
        List<String> key = new ArrayList<>();
        for (String value : text.split(",", -1)) {
            if (!value.startsWith("=")) throw new IllegalArgumentException("no key value: " + value);
            key.add(URLDecoder.decode(value.substring(1), StandardCharsets.UTF_8));
        }
        return key;
    }
}
