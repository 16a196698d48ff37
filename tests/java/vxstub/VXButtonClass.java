package vxstub;

/** An INPUT of TYPE button, submit or reset. */
public class VXButtonClass extends VXStringControlClass {
    public VXButtonClass(IPageHost host, String name, String initialValue) {
        super(host, name, initialValue);
    }
}
