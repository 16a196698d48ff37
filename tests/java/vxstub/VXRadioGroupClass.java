package vxstub;

/** The radio buttons of one name; its value is the value of the checked button. */
public class VXRadioGroupClass extends VXStringControlClass {
    public VXRadioGroupClass(IPageHost host, String name, String initialValue) {
        super(host, name, initialValue);
    }

    /** The CHECKED mark of the button with this value (of a button without value: no argument). */
    public String getCheckedAttribute(String buttonValue) {
        return "";
    }

    public String getCheckedAttribute() {
        return "";
    }
}
