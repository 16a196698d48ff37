package vxstub;

/** A TEXTAREA. */
public class VXTextAreaClass extends VXStringControlClass {
    public VXTextAreaClass(IPageHost host, String name, String initialValue) {
        super(host, name, initialValue);
    }
}
