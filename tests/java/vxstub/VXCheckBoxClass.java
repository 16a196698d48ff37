package vxstub;

/** An INPUT of TYPE checkbox; its value is whether it is checked. */
public class VXCheckBoxClass extends VXControlClass {
    public boolean value;

    public VXCheckBoxClass(IPageHost host, String name, boolean initialValue) {
        super(host, name);
        value = initialValue;
    }

    public String getCheckedAttribute() {
        return "";
    }

    public boolean Validate(boolean bNewValue) {
        return true;
    }

    public void ValidationError(boolean bNewValue) {
    }

    public void ItemChanged() {
    }
}
