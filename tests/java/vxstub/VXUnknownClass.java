package vxstub;

/** A marked tag that is no known form control. */
public class VXUnknownClass extends VXStringControlClass {
    public VXUnknownClass(IPageHost host, String name, String initialValue) {
        super(host, name, initialValue);
    }
}
