package vxstub;

/** An INPUT of TYPE hidden. */
public class VXHiddenClass extends VXStringControlClass {
    public VXHiddenClass(IPageHost host, String name, String initialValue) {
        super(host, name, initialValue);
    }
}
