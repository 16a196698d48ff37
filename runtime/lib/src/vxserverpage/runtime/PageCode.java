package vxserverpage.runtime;

/**
 * The page's own model code, which the generator writes and the event model calls at its
 * steps. It moves values between the runtime objects (parameters, variables, components,
 * controls) and the names that the author's code uses (fields of the JSP page class, globals
 * of a script page).
 */
public interface PageCode {
    /** Makes the page's runtime objects and settings (JSP: {@code __CreateObjectModel}). */
    PageModel createObjectModel();

    /** Copies the objects' values to the author's names and readies the objects (JSP: {@code __InitializeVariables}). */
    void initializeVariables();

    /** Copies the author's names back to the objects (JSP: {@code __UpdateParameters}, {@code __UpdateVariables}). */
    void updateValues();

    /** Lets each object keep what outlives the request (JSP: {@code __SaveVariables}). */
    void saveVariables();
}
