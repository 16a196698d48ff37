package vxserverpage.runtime;

/** An INPUT of TYPE file; its value is what the browser posts for it (the file's name). */
public class VXFileClass extends VXInputFieldClass {
    public VXFileClass(IPageHost host, String name, String initialValue) {
        super(host, name, initialValue);
    }
}
