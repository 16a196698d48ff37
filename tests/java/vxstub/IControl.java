package vxstub;

/** An entry of the page's _controls array. */
public interface IControl extends IPageGeneration {
}
