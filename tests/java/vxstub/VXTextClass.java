package vxstub;

/** An INPUT of TYPE text, or without TYPE. */
public class VXTextClass extends VXStringControlClass {
    public VXTextClass(IPageHost host, String name, String initialValue) {
        super(host, name, initialValue);
    }
}
