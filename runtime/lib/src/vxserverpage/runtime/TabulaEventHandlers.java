package vxserverpage.runtime;

/**
 * A Tabula object's events as callbacks, for a front end whose handlers are not methods of a
 * generated class (a script page's functions {@code orderLines_BeforeRetrieve} ...). A JSP
 * page's Tabula class overrides the object's own methods instead and leaves this unset. When
 * the events fire, and with what, runtime/README.md says (Tabula objects).
 */
public interface TabulaEventHandlers {
    /** Whether there is a handler for the event ("BeforeRetrieve", "OnDBError", ...); one that is not handled gets the default answer. */
    boolean handles(String event);

    void beforeBinding();

    /** False: no rows are read for this request. */
    boolean beforeRetrieve();

    void afterRetrieve(int numRows);

    /** False: nothing is written. */
    boolean beforeUpdate();

    void afterUpdate();

    /** False: the grid's changes are not valid, and the post-back is not. */
    boolean validate();

    void validationError();

    /** False: the grid's action (its Save) does not run. */
    boolean beforeAction();

    void afterAction();

    /** True: the error is shown on the page. */
    boolean onDBError(int sqlDBCode, String sqlErrText, String sqlSyntax, String buffer, int row);
}
