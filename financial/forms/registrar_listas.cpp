#include "financial/forms/registrar_listas.h"

#include "financial/dm_caixa.h"
#include "financial/forms/frm_caixa_contas.h"
#include "financial/forms/frm_caixa_extorno.h"
#include "financial/forms/frm_caixa_multiplos_dialogos.h"
#include "financial/forms/frm_caixa_pagamentomultiplos.h"
#include "financial/forms/frm_caixa_update_conta.h"
#include "platform/ui/cadastro_dialogo.h"

#include <memory>

namespace {

// "Novo": an empty header appended with today's issue date, then the entry form of the kind.
void AbrirEntrada(TipoConta t, QWidget* dono)
{
    TDM_Caixa& dm = DM_Caixa();
    TDM_Caixa::AbrirPorId(dm.CDS_Conta_PagarReceber, QVariant());
    dm.CDS_Conta_PagarReceber->append();
    dm.CDS_Conta_PagarReceber->setValue("emissao", QDate::currentDate());
    std::unique_ptr<TFrm_Caixa_Update_Conta> f;
    if (t == TipoConta::Pagar)
        f = std::make_unique<TFrm_Caixa_Update_ContasPagar>(dono);
    else
        f = std::make_unique<TFrm_Caixa_Update_ContasReceber>(dono);
    f->Exibir();
    // shown without waiting (tests' screen walks): the form outlives this call
    if (!zel::ui::ExibirModal())
        f.release()->setAttribute(Qt::WA_DeleteOnClose);
}

} // namespace

void RegistrarListasFinanceiro()
{
    for (TipoConta t : {TipoConta::Pagar, TipoConta::Receber})
        TFrm_Caixa_Contas::AbrirEntrada(t) = [t](QWidget* dono) { AbrirEntrada(t, dono); };
    TFrm_Caixa_Contas::AbrirEstorno() = [](QWidget* dono, int idConta) {
        TFrm_Caixa_Extorno j(dono);
        j.showform(QString::number(idConta));
    };
    TFrm_Caixa_pagamentomultiplos::DialogoJuros() = [](QWidget* dono, QString& juros, QString& descontos) {
        TFrm_Caixa_Update_JurDes d(dono);
        const TFiltroJurDesc r = d.showEdit(juros, descontos);
        if (r.F_retorno) {
            juros = r.F_Juro;
            descontos = r.F_Desconto;
        }
        return r.F_retorno;
    };
    TFrm_Caixa_pagamentomultiplos::DialogoNovaParcela() = [](QWidget* dono, zel::financeiro::NovaParcela& n) {
        TFrm_Caixa_Update_Parcelas_ReceMultiplos d(dono);
        const TFiltroParcela r = d.showEdit(n.numero, n.vencimento, n.valor,
                                            n.idDocumento > 0 ? QString::number(n.idDocumento) : QStringLiteral("0"));
        if (r.F_retorno) {
            n.numero = r.F_numero;
            n.vencimento = r.F_vencimento;
            n.valor = r.F_valor;
            n.idDocumento = r.F_id_doc.toInt();
        }
        return r.F_retorno;
    };
}
