package vxserverpage.runtime;

/** An INPUT of TYPE text, or without TYPE. */
public class VXTextClass extends VXInputFieldClass {
    public VXTextClass(IPageHost host, String name, String initialValue) {
        super(host, name, initialValue);
    }
}
