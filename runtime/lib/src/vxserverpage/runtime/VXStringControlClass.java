package vxserverpage.runtime;

/**
 * Base of the controls whose value is a text, with the server events that a generated control
 * class may handle (their signatures are those the generated handlers have, so a handler of
 * another signature fails to compile).
 */
public abstract class VXStringControlClass extends VXControlClass {
    /** The value as it is, unescaped; the page prints it through the escaping methods. */
    public String value;

    protected VXStringControlClass(IPageHost host, String name, String initialValue) {
        super(host, name);
        value = initialValue == null ? "" : initialValue;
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

    @Override
    public String getValueAsString() {
        return Escaping.forHtmlAttribute(value);
    }

    @Override
    public String getValueAsHtml() {
        return Escaping.forHtmlText(value);
    }

    @Override
    public Object getControlValue() {
        return value == null ? "" : value;
    }

    @Override
    public void setControlValue(Object newValue) {
        value = newValue == null ? "" : newValue.toString();
    }

    @Override
    public String getValueAsText() {
        return value == null ? "" : value;
    }

    @Override
    public void setValueFromText(String text) {
        value = text == null ? "" : text;
    }

    @Override
    protected boolean onValidate(Object newValue) {
        return Validate((String) newValue);
    }

    @Override
    protected void onValidationError(Object newValue) {
        ValidationError((String) newValue);
    }

    @Override
    protected void onItemChanged() {
        ItemChanged();
    }

    @Override
    protected void onServerAction() {
        ServerAction();
    }

    @Override
    protected boolean overridesOwnServerAction() {
        return declaresBelow(VXStringControlClass.class, "ServerAction");
    }
}
