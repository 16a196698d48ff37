package vxstub;

/** An INPUT of TYPE file. */
public class VXFileClass extends VXStringControlClass {
    public VXFileClass(IPageHost host, String name, String initialValue) {
        super(host, name, initialValue);
    }
}
