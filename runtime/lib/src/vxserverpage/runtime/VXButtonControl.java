package vxserverpage.runtime;

/** A BUTTON tag: its value is its VALUE, which a post does not change. */
public class VXButtonControl extends VXStringControlClass {
    public VXButtonControl(IPageHost host, String name, String initialValue) {
        super(host, name, initialValue);
    }
}
