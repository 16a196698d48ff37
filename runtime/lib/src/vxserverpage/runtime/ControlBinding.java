package vxserverpage.runtime;

/**
 * What a bound control's value is copied from and to, as a callback, for a front end whose
 * bindings are not methods of a control class (a script page's {@code SetBinding}). A JSP
 * page's bound control classes override {@code getBindValue} and {@code setBindValue} instead.
 */
public interface ControlBinding {
    /** Copies the bound value into the control, before the page is rendered. */
    void read(VXControlClass control);

    /** Copies the control's value to what it is bound to, after its posted value was accepted. */
    void write(VXControlClass control);
}
