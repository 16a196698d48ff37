	// VXServerPage Version 10.5
	// variable declarations
	var vxPage;
	// parameters
	var id;
	// page variables
	var count;
	// tarn objects
	// controls

function vxPage___CreateObjectModel() {
	this.destination = "thanks.jsp";
	this.showErrorsOnPage = true;
	this.showErrorsAtTop = true;
	// parameters
	this.parameters.id = new VXPageParameterClass("id", "7")
	// page variables
	this.variables.count = new VXPageVariableClass("count", LIFETIME_SESSION, CLIENT_RW, "5", "cnt");
	// tarn objects
	// controls
}

function vxPage___InitializeVariables() {
	// parameters
	id = this.parameters.id.Initialize(this);
	// page variables
	count = this.variables.count.Initialize(this);
	// tarn objects
	// controls
}

function vxPage___SaveVariables() {
	// parameters
	// page variables
	this.variables.count.Save(this,count);
	// tarn objects
	// controls
}
function vxPage_FirstTime() { // {{ EVENT("window","FirstTime")
count = 1;
return true;
} // }}
	// Control events
vxPage = vxGetServerPage(document.name);
vxPage.RunServerEventModel();
