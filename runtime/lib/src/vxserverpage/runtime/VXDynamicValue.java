package vxserverpage.runtime;

/**
 * A value that is found when it is needed (a link's argument, a component's credential): its
 * kind says where it comes from and its text is the constant itself or the name or expression
 * of its source. {@link ServerEventModel#resolveDynamicValue} says what each kind evaluates.
 */
public final class VXDynamicValue {
    public static final int DYNAMIC_VALUE_CONSTANT = 0;
    public static final int DYNAMIC_VALUE_PAGE_PARAM = 1;
    public static final int DYNAMIC_VALUE_PAGE_VAR = 2;
    public static final int DYNAMIC_VALUE_SESSION_VAR = 3;
    /**
     * A control's name; the JSP generator also gives this kind to page variables, expressions and
     * component properties, so its text is looked up as each of them in turn.
     */
    public static final int DYNAMIC_VALUE_CONTROL = 4;
    /** An expression over the page's names (the server JavaScript generator's own kind). */
    public static final int DYNAMIC_VALUE_EXPRESSION = 5;

    private final int kind;
    private final String text;

    public VXDynamicValue(int kind, String text) {
        this.kind = kind;
        this.text = text == null ? "" : text;
    }

    public int getKind() {
        return kind;
    }

    public String getText() {
        return text;
    }

    /** The value now, as text; a value that cannot be found is reported on the page and gives the empty text. */
    public String evaluate(IPageHost host) {
        return host.getServerEventModel().resolveDynamicValue(kind, text);
    }
}
