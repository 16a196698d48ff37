package vxstub;

/** An entry of the page's _controls array. */
public interface IControl extends IPageGeneration {
    /** The control's current value as text, as a redirect passes it on. */
    default String getValueAsString() {
        return "";
    }
}
