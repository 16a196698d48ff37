package vxserverpage.runtime;

/** An INPUT of TYPE button, submit or reset: its value is its label, which a post does not change. */
public class VXButtonClass extends VXStringControlClass {
    public VXButtonClass(IPageHost host, String name, String initialValue) {
        super(host, name, initialValue);
    }
}
