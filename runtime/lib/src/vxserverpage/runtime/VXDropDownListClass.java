package vxserverpage.runtime;

/** A SELECT; its value is the value of the selected option. */
public class VXDropDownListClass extends VXInputFieldClass {
    public VXDropDownListClass(IPageHost host, String name, String initialValue) {
        super(host, name, initialValue);
    }

    /** The bare SELECTED attribute for the option of the control's value, else nothing. */
    public String getSelectedAttribute(String optionValue) {
        return value != null && value.equals(optionValue) ? "SELECTED" : "";
    }
}
