package vxserverpage.runtime;

/** The radio buttons of one name; its value is the value of the checked button. */
public class VXRadioGroupClass extends VXInputFieldClass {
    /** What a browser posts for a radio button without VALUE. */
    private static final String VALUE_OF_BUTTON_WITHOUT_VALUE = "on";

    public VXRadioGroupClass(IPageHost host, String name, String initialValue) {
        super(host, name, initialValue);
    }

    /** The bare CHECKED attribute for the button of the control's value, else nothing. */
    public String getCheckedAttribute(String buttonValue) {
        return value != null && value.equals(buttonValue) ? "CHECKED" : "";
    }

    /** The CHECKED attribute of a button without VALUE (the generated tag passes no argument then). */
    public String getCheckedAttribute() {
        return getCheckedAttribute(VALUE_OF_BUTTON_WITHOUT_VALUE);
    }
}
