package vxserverpage.runtime.script;

import java.util.List;
import vxserverpage.runtime.EventHandlerLines;

/**
 * A server JavaScript page as one JavaScript program: its server scripts as they stand, each
 * stretch of HTML a call that writes the text of that index, each IF an if statement, each
 * EVALUATE a call that writes its value escaped.
 *
 * @param program the program's source
 * @param texts the page's HTML between its directives, by index
 * @param sourceLines for each line of the program (index 0 is line 1), the line of the page it comes from
 * @param pageLines the page's own lines, for naming the event handler a line belongs to
 */
record TranslatedPage(String pageName, String program, List<String> texts, int[] sourceLines, String[] pageLines) {
    /** The line of the page that a line of the program comes from (the last one for a line past the end). */
    int pageLine(int programLine) {
        if (sourceLines.length == 0) return 1;
        int index = Math.max(1, Math.min(programLine, sourceLines.length)) - 1;
        return sourceLines[index];
    }

    /** The event handler that a line of the page belongs to, or null. */
    EventHandlerLines.Place handlerAt(int pageLine) {
        return EventHandlerLines.find(pageLines, pageLine);
    }
}
