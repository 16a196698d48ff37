package vxserverpage.runtime;

import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * Finds the event handler that a line of a built page belongs to. The generator opens every
 * handler with a marker comment, {@code // {{ EVENT("quantityBox","Validate")} (the page's own
 * events name "window"), puts the author's script on the lines that follow it, and closes it with
 * {@code // }}}; so line k of the author's script is k lines below its marker, in a JSP page and
 * in a server JavaScript page alike.
 */
public final class EventHandlerLines {
    private static final Pattern MARKER = Pattern.compile("// \\{\\{ EVENT\\(\"([^\"]*)\",\"([^\"]*)\"\\)");
    private static final String END = "// }}";

    /** A line of a handler's script. */
    public record Place(String handler, int line) {
    }

    private EventHandlerLines() {
    }

    /**
     * @param lines the page's lines, the first at index 0
     * @param line a line of the page, from 1
     * @return the handler ("control quantityBox Validate", "page FirstTime") and the line in its
     *     script, or null when the line is in no handler
     */
    public static Place find(String[] lines, int line) {
        if (line < 1 || line > lines.length) return null;
        for (int i = line - 1; i >= 0; i--) {
            Matcher marker = MARKER.matcher(lines[i]);
            if (marker.find()) {
                if (i == line - 1) return null; // the handler's own header line
                String owner = marker.group(1);
                String handler = owner.equals("window") ? "page " + marker.group(2) : "control " + owner + " " + marker.group(2);
                return new Place(handler, line - 1 - i);
            }
            if (i < line - 1 && lines[i].contains(END)) return null;
        }
        return null;
    }
}
