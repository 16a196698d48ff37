package vxstub;

/** A link of the page, made by its factory method with its destination and arguments. */
public class VXLinkClass {
    public VXLinkClass(IPageHost host, String name, String destination) {
    }

    /** An argument: its name, where its value comes from (VXDynamicValue) and the value or the name of its source. */
    public void addArg(String name, int kind, String value) {
    }
}
