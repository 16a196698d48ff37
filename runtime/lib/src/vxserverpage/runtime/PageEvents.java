package vxserverpage.runtime;

/**
 * The page's server events as the event model calls them. A front end implements it over its
 * handlers (the JSP page over the methods of its generated class, a script page over its
 * script's functions); an event without a handler keeps the default. What each event
 * receives and what its answer means is the contract of runtime/README.md.
 */
public interface PageEvents {
    /** First event of every request; false skips the processing steps (FirstTime, binding, actions). */
    default boolean requestStart() {
        return true;
    }

    /** A request that is no post-back of this page; false skips the processing steps that follow. */
    default boolean firstTime() {
        return true;
    }

    /** A post-back, before the posted values are bound. */
    default void beforeBinding() {
    }

    /** A post-back, after every control's value was validated and bound; false makes the post-back invalid. */
    default boolean validate() {
        return true;
    }

    /** The page's Validate answered false. */
    default void validationError() {
    }

    /** A post-back, after binding and page validation, valid or not. */
    default void afterBinding() {
    }

    /** A valid post-back, before the pressed control's ServerAction; false skips the action. */
    default boolean beforeAction() {
        return true;
    }

    /** A valid post-back, after the action step. */
    default void afterAction() {
    }

    /** Before the page is generated; false answers the request without a page. */
    default boolean beforeGenerate() {
        return true;
    }

    /** After the page was generated (at its end). */
    default void afterGenerate() {
    }

    /** Last processing event of every request, before the values are saved. */
    default void requestFinish() {
    }

    /**
     * Author code threw. True: the error is handled, the failed step is left and the request
     * goes on; false: the request is answered with the error page.
     */
    default boolean serverError(String location, String cause, String message) {
        return false;
    }
}
