package vxserverpage.runtime.script;

/**
 * A server JavaScript page that cannot be made into its program: a directive the runtime does
 * not know, a directive without its end or its expression, or a script that does not compile.
 * It names the page, the line and, when it is known, the column, and for a script that belongs
 * to an event handler that handler and the line in its script.
 */
public final class PageTemplateException extends Exception {
    private static final long serialVersionUID = 1L;

    private final String pageName;
    private final int line;
    private final int column;
    private final String handler;
    private final int handlerLine;
    private final String reason;

    /**
     * @param column from 1, or 0 when only the line is known
     * @param handler the event handler the line belongs to ("control quantityBox Validate"), or null
     * @param handlerLine the line in that handler's script
     */
    PageTemplateException(String pageName, int line, int column, String handler, int handlerLine, String reason) {
        super(pageName + ":" + line + (column > 0 ? ":" + column : "") + ": " + reason
                + (handler != null ? " (" + handler + ", line " + handlerLine + ")" : ""));
        this.pageName = pageName;
        this.line = line;
        this.column = column;
        this.handler = handler;
        this.handlerLine = handlerLine;
        this.reason = reason;
    }

    public String pageName() {
        return pageName;
    }

    public int line() {
        return line;
    }

    public int column() {
        return column;
    }

    /** The place for a person: the handler and its line when there is one, else the page's line and column. */
    public String place() {
        String inPage = "line " + line + (column > 0 ? ", column " + column : "");
        return handler != null ? handler + ", line " + handlerLine + " (" + inPage + " of the page)" : inPage;
    }

    /** What is wrong, in one line. */
    public String reason() {
        return reason;
    }
}
