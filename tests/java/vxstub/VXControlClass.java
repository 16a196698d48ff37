package vxstub;

/**
 * Base of the runtime form controls: what the generated page class, the
 * generated control classes and the rewritten tags use of every control.
 */
public abstract class VXControlClass implements IControl {
    /** The page, as the control classes' binding methods report errors to it. */
    protected IPageHost _host;
    /** Set by the constructor of a bound control class. */
    protected boolean bIsBound;
    public boolean visible = true;
    public boolean enabled = true;

    protected VXControlClass(IPageHost host, String name) {
        _host = host;
    }

    /** Hands the control the request's document, session and server objects. */
    public void initComVariable(VXDocumentClass vxDocument, VXSessionClass vxSession, VXServerClass vxServer) {
    }

    public String getDisabledAttribute() {
        return "";
    }

    /** The control's value escaped for HTML text, as a rewritten tag shows it as content. */
    public String getValueAsHtml() {
        return "";
    }

    /** Copy the control's value from and to what it is bound to; generated for bound controls. */
    public void getBindValue() {
    }

    public void setBindValue() {
    }

    public void initialize() {
    }

    public void save() {
    }
}
