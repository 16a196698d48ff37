package vxserverpage.runtime;

/** An INPUT of TYPE image: its value is the image's source, which its rewritten SRC prints. */
public class VXImageClass extends VXStringControlClass {
    public VXImageClass(IPageHost host, String name, String initialValue) {
        super(host, name, initialValue);
    }
}
