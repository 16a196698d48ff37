package vxstub;

/** The page as its runtime objects see it; the generated code passes the page class. */
public interface IPageHost {
    /** Shows a failure of the page's code to the user, as the page's error settings say. */
    void ReportError(String location, String cause, String message);
}
