<%@ page pageEncoding="UTF-8" contentType="text/html; charset=UTF-8" %>
<%@ page isELIgnored="true" %>
<%@ page import="vxserverpage.runtime.*" %>
<%!

// variable declarations

// parameters
// tarn objects
// controls

// VXServerPage Version 10.5
class VXServerPageJSPClass extends VXServerPage {
// parameters
	public String id;
// page variables
	public int count;
// tarn objects
	// controls
	VXServerPageJSPClass vxPage;

	public VXServerPageJSPClass(PageContext context, String pageName, boolean doTrace, VXDocumentClass vxDocument,VXSessionClass vxSession,VXServerClass vxServer) {
		super(context, pageName, doTrace,vxDocument,vxSession, vxServer);
		vxPage = this;
	}
	public void __CreateObjectModel() {
		SetDestination("thanks.jsp");
		showErrorsInAlert = false;
		showErrorsOnPage = true;
		showErrorsAtTop = true;
		// parameters
		_parameters = new IPageGeneration[1];
		_parameters[0] = new VXPageParameterClass(this, "id", "7");
		// variables
		_variables = new IPageGeneration[1];
		_variables[0] = new VXIntPageVariable(this, "count", LIFETIME.SESSION, VXPageVariableClass.CLIENT_RW, 5, "cnt");
		// tarn objects
		// controls
	}
	public void __InitializeVariables() {
		// parameters
		id = ((VXPageParameterClass)_parameters[0]).initialize(this); // id
		// variables
		count = ((VXIntPageVariable)_variables[0]).initialize(this); // count
		// tarn objects
		// controls
	}
	public void __SaveVariables() {
		// parameters
		// variables
		_variables[0].save(); // count
		// tarn objects
		// controls
	}
	public void __UpdateParameters(){
		// parameters
		((VXPageParameterClass)_parameters[0]).setValue(id); // id
	}
	public void __UpdateVariables(){
		// variables
		((VXIntPageVariable)_variables[0]).setVarValue(count); // count
	}
	// create web tabula
	// create 4GL link
	public boolean FirstTime() { // {{ EVENT("window","FirstTime")
		count = 1;
		return true;
	} // }}
} // end of VXServerPageJSPClass 

class VXServerPageJSPFactory implements IServerPageFactory {
	public VXServerPage newPage(PageContext context, String pageName, boolean doTrace, VXDocumentClass vxDocument,VXSessionClass vxSession,VXServerClass vxServer) {
		return new VXServerPageJSPClass (context, pageName, doTrace, vxDocument,vxSession, vxServer);
	}
} // end of VXServerPageJSPFactory 

%>
<%

// dbcs issue
try
{
	request.setCharacterEncoding(response.getCharacterEncoding());
}
catch (Exception e){}
VXDocumentClass vxDocument = new VXDocumentClass(request, response, out, application);
VXSessionClass vxSession;
vxSession = new VXSessionClass(session);
VXServerClass vxServer = new VXServerClass(vxDocument);
VXServerPageJSPFactory vxPageFactory = new VXServerPageJSPFactory();
VXServerPageJSPClass vxPage = (VXServerPageJSPClass)VXServerPageJSPClass.getPage(pageContext, vxPageFactory, "shop.html", false, vxDocument,vxSession, vxServer);

if (!vxPage.runServerEventModel()) return;

%>
<html>
<body VXDESTINATION="thanks.jsp" VXERRORSONPAGE="top" OnLoad="vxPage.OnLoad();"><% vxPage.generateBodyPrologue(out); %>
<p>Shop</p>
<% vxPage.generateBodyEpilogue(out); %></body>
</html><% vxPage.endOfPage(); %>
