package vxstub;

/** A BUTTON tag. */
public class VXButtonControl extends VXStringControlClass {
    public VXButtonControl(IPageHost host, String name, String initialValue) {
        super(host, name, initialValue);
    }
}
