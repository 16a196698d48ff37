package vxserverpage.runtime;

/**
 * An INPUT of TYPE password. Its value is never written back to the browser: the rewritten
 * VALUE prints nothing and the page state does not carry it, so the value is what the last
 * post carried.
 */
public class VXPasswordClass extends VXInputFieldClass {
    public VXPasswordClass(IPageHost host, String name, String initialValue) {
        super(host, name, initialValue);
    }

    @Override
    public String getValueAsString() {
        return "";
    }

    @Override
    public String getValueAsHtml() {
        return "";
    }

    @Override
    public String getValueAsText() {
        return null;
    }

    @Override
    public void setValueFromText(String text) {
    }
}
