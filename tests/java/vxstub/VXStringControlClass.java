package vxstub;

/**
 * Base of the runtime form controls whose value is a text, with the server
 * events that a control class may handle (with the signatures the runtime
 * calls, so that a generated handler of another return type fails to compile).
 */
public abstract class VXStringControlClass extends VXControlClass {
    public String value;

    protected VXStringControlClass(IPageHost host, String name, String initialValue) {
        super(host, name);
        value = initialValue;
    }

    public boolean Validate(String sNewValue) {
        return true;
    }

    public void ValidationError(String sNewValue) {
    }

    public void ItemChanged() {
    }

    public void ServerAction() {
    }
}
