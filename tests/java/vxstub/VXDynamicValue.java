package vxstub;

/** Where a link argument's value comes from when the link is followed. */
public final class VXDynamicValue {
    public static final int DYNAMIC_VALUE_CONSTANT = 0;
    public static final int DYNAMIC_VALUE_PAGE_PARAM = 1;
    public static final int DYNAMIC_VALUE_PAGE_VAR = 2;
    public static final int DYNAMIC_VALUE_SESSION_VAR = 3;
    public static final int DYNAMIC_VALUE_CONTROL = 4;

    private VXDynamicValue() {
    }
}
