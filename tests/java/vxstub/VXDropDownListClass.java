package vxstub;

/** A SELECT; its value is the value of the selected option. */
public class VXDropDownListClass extends VXStringControlClass {
    public VXDropDownListClass(IPageHost host, String name, String initialValue) {
        super(host, name, initialValue);
    }

    /** The SELECTED mark of the option with this value. */
    public String getSelectedAttribute(String optionValue) {
        return "";
    }
}
