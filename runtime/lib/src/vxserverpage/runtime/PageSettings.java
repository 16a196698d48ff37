package vxserverpage.runtime;

/**
 * The page-level settings that the generated code sets: where a successful post-back goes,
 * how errors are shown, whether the page traces.
 *
 * @param pageName the page's name as the generator gave it; page state is bound to it
 * @param destination where a successful post-back goes (empty: the page shows itself again);
 *     the one off-site location a redirect may go to
 * @param showErrorsInAlert errors are shown in a browser alert when the page has loaded
 * @param showErrorsOnPage errors are listed in the page
 * @param showErrorsAtTop the list stands at the top of the BODY, else at its bottom
 * @param trace the error page shows the exception and its stack trace
 */
public record PageSettings(String pageName, String destination, boolean showErrorsInAlert, boolean showErrorsOnPage,
        boolean showErrorsAtTop, boolean trace) {
    public PageSettings {
        pageName = pageName == null ? "" : pageName;
        destination = destination == null ? "" : destination;
    }
}
