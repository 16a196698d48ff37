package vxstub;

/** An INPUT of TYPE image; its value is the image source. */
public class VXImageClass extends VXStringControlClass {
    public VXImageClass(IPageHost host, String name, String initialValue) {
        super(host, name, initialValue);
    }
}
