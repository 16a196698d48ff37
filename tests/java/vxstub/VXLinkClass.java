package vxstub;

/** A link of the page, made by its factory method with its destination and arguments. */
public class VXLinkClass extends VXControlClass {
    public VXLinkClass(IPageHost host, String name, String destination) {
        super(host, name);
    }

    /** An argument: its name, where its value comes from (VXDynamicValue) and the value or the name of its source. */
    public void addArg(String name, int kind, String value) {
    }

    /** The link's destination with its arguments, for the rewritten HREF. */
    public String GetHREFAttribute() {
        return "";
    }
}
