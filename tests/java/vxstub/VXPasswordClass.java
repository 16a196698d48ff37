package vxstub;

/** An INPUT of TYPE password. */
public class VXPasswordClass extends VXStringControlClass {
    public VXPasswordClass(IPageHost host, String name, String initialValue) {
        super(host, name, initialValue);
    }
}
