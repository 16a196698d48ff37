package vxserverpage.runtime;

/** The static text object, shown as a SPAN holding its value as HTML text. */
public class VXStaticTextClass extends VXStringControlClass {
    public VXStaticTextClass(IPageHost host, String name, String initialValue) {
        super(host, name, initialValue);
    }
}
