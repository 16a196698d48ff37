package vxserverpage.runtime;

/**
 * An INPUT of TYPE checkbox; its value is whether it is checked. A browser posts a checked box
 * only, so on a post-back a box the post does not name is unchecked.
 */
public class VXCheckBoxClass extends VXControlClass {
    public boolean value;

    public VXCheckBoxClass(IPageHost host, String name, boolean initialValue) {
        super(host, name);
        value = initialValue;
    }

    /** The bare CHECKED attribute of a checked box, else nothing. */
    public String getCheckedAttribute() {
        return value ? "CHECKED" : "";
    }

    public boolean Validate(boolean bNewValue) {
        return true;
    }

    public void ValidationError(boolean bNewValue) {
    }

    public void ItemChanged() {
    }

    /** "true" or "false" (the box's VALUE attribute itself is the fixed "T" of its tag). */
    @Override
    public String getValueAsString() {
        return String.valueOf(value);
    }

    @Override
    public String getValueAsHtml() {
        return String.valueOf(value);
    }

    @Override
    public Object getControlValue() {
        return value;
    }

    @Override
    public void setControlValue(Object newValue) {
        value = Boolean.TRUE.equals(newValue);
    }

    @Override
    public String getValueAsText() {
        return String.valueOf(value);
    }

    @Override
    public void setValueFromText(String text) {
        value = "true".equals(text);
    }

    @Override
    public boolean takesPostedValue() {
        return true;
    }

    @Override
    public Object readPostedValue(PageExchange request) {
        return request.parameter(getName()) != null;
    }

    @Override
    protected boolean onValidate(Object newValue) {
        return Validate((Boolean) newValue);
    }

    @Override
    protected void onValidationError(Object newValue) {
        ValidationError((Boolean) newValue);
    }

    @Override
    protected void onItemChanged() {
        ItemChanged();
    }
}
