// What an Options OK refreshes in the editor's windows beyond the views of the documents.
#pragma once

// The active view's guide and grid switches take the start settings.
void InstallOptionsRefresh();
