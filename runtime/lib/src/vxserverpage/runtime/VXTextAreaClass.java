package vxserverpage.runtime;

/** A TEXTAREA; its content prints through {@link #getValueAsHtml()}. */
public class VXTextAreaClass extends VXInputFieldClass {
    public VXTextAreaClass(IPageHost host, String name, String initialValue) {
        super(host, name, initialValue);
    }
}
