package vxserverpage.runtime;

/** Base of the controls whose value the browser posts under the control's name (text fields, lists, radio groups). */
public abstract class VXInputFieldClass extends VXStringControlClass {
    protected VXInputFieldClass(IPageHost host, String name, String initialValue) {
        super(host, name, initialValue);
    }

    @Override
    public boolean takesPostedValue() {
        return true;
    }

    @Override
    public Object readPostedValue(PageExchange request) {
        return request.parameter(getName());
    }
}
