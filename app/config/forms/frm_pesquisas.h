#pragma once
// The bank search (Tfrm_pesq_banco) and the document-type search (Tfrm_pesq_documentos) that the
// general parameters form opens with F4.
#include "app/config/forms/frm_pesquisa_padrao.h"

// Results: retorno (id), desc_retorno (name), then resultados[2] branch and [3] number.
TPesquisaPadrao* CriarPesquisaBanco(QWidget* parent);
TPesquisaPadrao* CriarPesquisaDocumentos(QWidget* parent);
