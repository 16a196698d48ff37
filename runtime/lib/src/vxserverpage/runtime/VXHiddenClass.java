package vxserverpage.runtime;

/** An INPUT of TYPE hidden. */
public class VXHiddenClass extends VXInputFieldClass {
    public VXHiddenClass(IPageHost host, String name, String initialValue) {
        super(host, name, initialValue);
    }
}
