package vxserverpage.runtime;

/** An entry of the page's {@code _controls} array. */
public interface IControl extends IPageGeneration {
    /** The control's value escaped for a double-quoted attribute, as its rewritten tag prints it. */
    String getValueAsString();

    /** The control's value escaped for HTML text, as the content of its rewritten tag prints it. */
    String getValueAsHtml();
}
