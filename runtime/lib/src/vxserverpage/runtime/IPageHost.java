package vxserverpage.runtime;

/**
 * The page as its runtime objects see it. The generated code hands the page class to every
 * object it makes; a front end other than JSP hands its own page object.
 */
public interface IPageHost {
    /** Adds an error to the page's list; the page shows it as its settings say. */
    void ReportError(String location, String cause, String message);

    /** The event model running this request; the objects reach the request, the session and the page's values through it. */
    ServerEventModel getServerEventModel();
}
