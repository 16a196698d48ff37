package vxserverpage.runtime;

/** A marked tag that is no known form control (an INPUT of another TYPE, a SPAN, an OBJECT); it takes a posted value of its name, if any. */
public class VXUnknownClass extends VXInputFieldClass {
    public VXUnknownClass(IPageHost host, String name, String initialValue) {
        super(host, name, initialValue);
    }
}
